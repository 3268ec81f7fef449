#include "frontend/device_creator.h"

namespace varnel {

namespace {

// The library's only global state. Written without a lock: the host
// registers once, before any rendering.
DeviceCreator g_creator = nullptr;
void* g_creator_data = nullptr;

}  // namespace

void SetDeviceCreator(DeviceCreator creator, void* userData) {
  g_creator = creator;
  g_creator_data = userData;
}

DeviceCreator GetDeviceCreator() { return g_creator; }

void* GetDeviceCreatorData() { return g_creator_data; }

ICA_Device* CreateWorkingDevice(int width, int height) {
  if (!g_creator) return nullptr;
  return g_creator(width, height, CA_DIB_ARGB32, 0xFFFFFF, g_creator_data);
}

}  // namespace varnel
