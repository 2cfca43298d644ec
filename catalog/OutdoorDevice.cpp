#include "catalog/OutdoorDevice.h"
