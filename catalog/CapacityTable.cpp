#include "catalog/CapacityTable.h"
