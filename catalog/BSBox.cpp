#include "catalog/BSBox.h"
