#include "catalog/DeviceOption.h"
