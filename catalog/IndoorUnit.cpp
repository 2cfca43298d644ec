#include "catalog/IndoorUnit.h"
