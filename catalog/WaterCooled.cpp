#include "catalog/WaterCooled.h"
