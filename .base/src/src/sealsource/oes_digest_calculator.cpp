/*
 * Carries a plug-in pointer and its data pointer behind the digest-calculator interface and hands
 * each request to the free CalcDigest function. Copies share the same two pointers, so the plug-in
 * has to outlive the calculators that use it.
 */
#include "varnel/varnel.h"

namespace varnel {

OESDigestCalculator::OESDigestCalculator(CRF_OESPlugin* plugin, void* pluginData)
    : plugin(plugin), pluginData(pluginData) {}

OESDigestCalculator::OESDigestCalculator(const OESDigestCalculator& other)
    : IDigestCalculator(other), plugin(other.plugin), pluginData(other.pluginData) {}

// Moving copies: neither member is owned, so the source keeps them too.
OESDigestCalculator::OESDigestCalculator(OESDigestCalculator&& other) noexcept
    : IDigestCalculator(other), plugin(other.plugin), pluginData(other.pluginData) {}

OESDigestCalculator& OESDigestCalculator::operator=(const OESDigestCalculator& other) {
  plugin = other.plugin;
  pluginData = other.pluginData;
  return *this;
}

OESDigestCalculator& OESDigestCalculator::operator=(OESDigestCalculator&& other) noexcept {
  plugin = other.plugin;
  pluginData = other.pluginData;
  return *this;
}

int OESDigestCalculator::CalcDigest(unsigned char* data, unsigned int length,
                                    const char* digestMethod, CCA_BinaryBuf& digest) {
  // The qualifier is needed, because the plain name would find this four-argument member, which
  // hides the free function.
  return varnel::CalcDigest(data, length, digestMethod, plugin, pluginData, digest);
}

}  // namespace varnel
