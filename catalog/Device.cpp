#include "catalog/Device.h"
