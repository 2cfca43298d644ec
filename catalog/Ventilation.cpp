#include "catalog/Ventilation.h"
