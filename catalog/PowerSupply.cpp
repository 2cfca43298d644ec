#include "catalog/PowerSupply.h"
