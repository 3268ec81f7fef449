#ifndef VARNEL_FRONTEND_DEVICE_CREATOR_H_
#define VARNEL_FRONTEND_DEVICE_CREATOR_H_

#include "varnel/varnel.h"

namespace varnel {

// The pair that SetDeviceCreator stored; both null before the first call.
DeviceCreator GetDeviceCreator();
void* GetDeviceCreatorData();

// A new device from the registered creator over a width x height bitmap of
// the library's working format, starting as 0xFFFFFF; null without a creator
// or when the creator yields none. The caller owns it.
ICA_Device* CreateWorkingDevice(int width, int height);

}  // namespace varnel

#endif  // VARNEL_FRONTEND_DEVICE_CREATOR_H_
