#include "catalog/CapacityCorrection.h"
