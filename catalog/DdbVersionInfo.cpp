#include "catalog/DdbVersionInfo.h"
