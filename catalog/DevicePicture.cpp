#include "catalog/DevicePicture.h"
