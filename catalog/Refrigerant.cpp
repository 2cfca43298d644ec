#include "catalog/Refrigerant.h"
