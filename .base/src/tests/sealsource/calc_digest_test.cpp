/*
 * Checks how varnel::CalcDigest drives a seal plug-in, using a fake that logs its calls. The
 * expected path is IsSupported, Begin, one Update per chunk, then End, with a one-shot digest as
 * the fallback. Since the fake's digest is the method name, a colon and the bytes it received, the
 * output itself shows which data arrived. The last test covers OESDigestCalculator, which carries
 * the plug-in and its datum through copies and moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "sealsource/fake_oes_plugin.h"
#include "varnel/varnel.h"

namespace {

using testsupport::FakeOesPlugin;

std::vector<unsigned char> Pattern(std::size_t length) {
  std::vector<unsigned char> data(length);
  // The i / 251 term keeps chunks distinct. i * 7 alone repeats every 256 bytes, and 16384 is a
  // multiple of 256, so full chunks would be identical; with it, the second chunk starts with 65
  // where the first starts with 0.
  for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<unsigned char>(i * 7 + i / 251);
  return data;
}

std::string Text(const CCA_BinaryBuf& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
}

// Reduces the log to operation names, so that a whole call sequence can be compared at once.
std::vector<std::string> Ops(const FakeOesPlugin& plugin) {
  std::vector<std::string> ops;
  for (const FakeOesPlugin::Call& call : plugin.calls) ops.push_back(call.op);
  return ops;
}

TEST(CalcDigestTest, StepwiseChunking) {
  struct Case {
    unsigned int length;
    std::vector<std::size_t> chunks;
  };
  // The lengths sit on and around the 16384-byte chunk limit. An exact multiple gets no empty
  // trailing chunk, and zero bytes get no Update at all.
  const Case cases[] = {
      {0, {}},
      {1, {1}},
      {16384, {16384}},
      {16385, {16384, 1}},
      {32768, {16384, 16384}},
      {40000, {16384, 16384, 7232}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::vector<unsigned char> data = Pattern(c.length);
    FakeOesPlugin plugin;
    int datum = 0;
    CCA_BinaryBuf digest;
    // A null pointer is accepted when the length is zero, and the digest is then just "sm3:".
    EXPECT_EQ(varnel::CalcDigest(data.empty() ? nullptr : data.data(), c.length, "sm3", &plugin,
                                 &datum, digest),
              0);
    std::vector<std::string> expected = {"IsSupported", "Begin"};
    expected.insert(expected.end(), c.chunks.size(), "Update");
    expected.push_back("End");
    EXPECT_EQ(Ops(plugin), expected);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      // Entries 0 and 1 of the log are IsSupported and Begin, so the updates start at 2.
      const FakeOesPlugin::Call& update = plugin.calls[2 + i];
      EXPECT_EQ(update.first.size(), c.chunks[i]);
      EXPECT_EQ(update.first, std::string(data.begin() + offset, data.begin() + offset +
                                                                       c.chunks[i]));
      EXPECT_EQ(update.second, "41");  // the handle that Begin gave
      EXPECT_EQ(update.pluginData, &datum);
      offset += c.chunks[i];
    }
    EXPECT_EQ(plugin.calls[0].first, "17");
    EXPECT_EQ(plugin.calls[1].second, "0");  // handle starts at 0
    EXPECT_EQ(Text(digest), "sm3:" + std::string(data.begin(), data.end()));
  }
}

TEST(CalcDigestTest, FallbacksToOneShot) {
  struct Case {
    const char* name;
    bool stepwise;
    int beginStatus, endStatus, failingUpdate, onceStatus;
    std::vector<std::string> ops;
    int result;
  };
  // A failed Update stops the chunks, but End is still called and its status alone decides whether
  // the one-shot digest is needed. The 40000 bytes make three chunks, so failing the second leaves
  // two Update entries. When everything fails, the result is the one-shot status 9, not End's 6.
  const Case cases[] = {
      {"not supported", false, 0, 0, 0, 0, {"IsSupported", "Once"}, 0},
      {"begin fails", true, 4, 0, 0, 0, {"IsSupported", "Begin", "Once"}, 0},
      {"second update fails, end decides",
       true, 0, 0, 2, 0, {"IsSupported", "Begin", "Update", "Update", "End"}, 0},
      {"update and end fail",
       true, 0, 6, 2, 0, {"IsSupported", "Begin", "Update", "Update", "End", "Once"}, 0},
      {"everything fails", true, 0, 6, 0, 9,
       {"IsSupported", "Begin", "Update", "Update", "Update", "End", "Once"}, 9},
  };
  std::vector<unsigned char> data = Pattern(40000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeOesPlugin plugin;
    plugin.stepwise = c.stepwise;
    plugin.beginStatus = c.beginStatus;
    plugin.endStatus = c.endStatus;
    plugin.failingUpdate = c.failingUpdate;
    plugin.onceStatus = c.onceStatus;
    CCA_BinaryBuf digest;
    // A marker already in the buffer shows whether CalcDigest appends to it or replaces it.
    ASSERT_TRUE(digest.AppendBuf("<", 1));
    EXPECT_EQ(varnel::CalcDigest(data.data(), 40000, "sha256", &plugin, nullptr, digest),
              c.result);
    EXPECT_EQ(Ops(plugin), c.ops);
    // The fallback hands over all the data again, not only what the failed steps had left.
    if (c.ops.back() == "Once") {
      EXPECT_EQ(plugin.calls.back().first.size(), 40000u);
    }
    if (c.result == 0) {
      // Appended after what the caller had; the digest stands for the data
      // (the stepwise one when End succeeded, else the one-shot).
      EXPECT_EQ(Text(digest).substr(0, 8), "<sha256:");
    } else {
      // On failure the caller's buffer keeps exactly what it held before.
      EXPECT_EQ(Text(digest), "<");
    }
  }
}

TEST(CalcDigestTest, RefusesWhatCannotBeHandedOver) {
  FakeOesPlugin plugin;
  CCA_BinaryBuf digest;
  unsigned char byte = 1;
  EXPECT_NE(varnel::CalcDigest(&byte, 1, "sm3", nullptr, nullptr, digest), 0);
  EXPECT_NE(varnel::CalcDigest(&byte, 1, nullptr, &plugin, nullptr, digest), 0);
  EXPECT_NE(varnel::CalcDigest(nullptr, 5, "sm3", &plugin, nullptr, digest), 0);
  // The refusals for a missing plug-in, a missing method and null data with a nonzero length come
  // before any plug-in call, IsSupported included.
  EXPECT_TRUE(plugin.calls.empty());
  EXPECT_EQ(digest.GetSize(), 0u);
}

TEST(OESDigestCalculatorTest, CopiesShareThePluginAndDatum) {
  FakeOesPlugin plugin;
  // Forces the one-shot path. The fake never clears its collected chunks, so a second stepwise
  // digest would read "sm3:abcabc".
  plugin.stepwise = false;
  int datum = 0;
  unsigned char data[3] = {'a', 'b', 'c'};
  varnel::OESDigestCalculator original(&plugin, &datum);
  varnel::OESDigestCalculator copied(original);
  varnel::OESDigestCalculator moved(std::move(copied));
  varnel::OESDigestCalculator assigned(nullptr, nullptr);
  assigned = moved;
  varnel::OESDigestCalculator moveAssigned(nullptr, nullptr);
  moveAssigned = std::move(assigned);
  // copied is checked after it was moved from, so a move must leave the source's pointers in
  // place.
  for (varnel::OESDigestCalculator* calculator : {&original, &copied, &moved, &moveAssigned}) {
    EXPECT_EQ(calculator->plugin, &plugin);
    EXPECT_EQ(calculator->pluginData, &datum);
    CCA_BinaryBuf digest;
    // Calling through the interface checks that the override is reached by virtual dispatch.
    varnel::IDigestCalculator& base = *calculator;
    EXPECT_EQ(base.CalcDigest(data, 3, "sm3", digest), 0);
    EXPECT_EQ(Text(digest), "sm3:abc");
    EXPECT_EQ(plugin.calls.back().pluginData, &datum);
  }
}

}  // namespace
