#include "catalog/OutdoorUnit.h"
