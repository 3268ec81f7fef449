// The device creators that hosts register or call.
#include "platform/ica_device.h"

#include <memory>

#include "device/cca_rasterdevice.h"

// ARGB32 is the one format accepted; a null result also covers a size the device refuses or memory
// running out.
ICA_Device* CA_CreateRasterDevice(int width, int height, CA_DibFormat format, unsigned int color,
                                  void* /*userData*/) {
  if (format != CA_DIB_ARGB32) return nullptr;
  return CCA_RasterDevice::CreateFilled(width, height, color).release();
}

ICA_Device* CA_CreateRasterDeviceFilledOn(CCA_Dib* bitmap, unsigned int color) {
  std::unique_ptr<CCA_Dib> owned(bitmap);
  std::unique_ptr<CCA_RasterDevice> device = CCA_RasterDevice::CreateFilledOn(owned, color);
  // Without a device, owned may still hold the caller's bitmap; letting go of it here keeps the
  // unique_ptr from deleting it on return.
  if (!device) owned.release();
  return device.release();
}

ICA_Device* CA_CreateRasterDeviceOn(CCA_Dib* bitmap) {
  std::unique_ptr<CCA_Dib> owned(bitmap);
  std::unique_ptr<CCA_RasterDevice> device = CCA_RasterDevice::CreateOn(owned);
  // Refused: the bitmap stays the caller's.
  if (!device) owned.release();
  return device.release();
}
