#pragma once
// Expansion of the capacity parameter files (capacity/*.ini of the catalogue folder) into
// the rows of the capacity tables of outdoor and indoor units.
//
// Outdoor units: "[outdoor-profile NAME]" sections give the shape of a range's tables,
// "[outdoor KEY]" sections name a unit, its profile and its nominal capacities and power
// inputs. Every connection-ratio row of the unit gets a table of each kind, cooling at
// every evaporating temperature of the profile, heating only at the unit's default
// evaporating temperature. Water-cooled units get one set per water flow rate.
// Indoor units: "[indoor-profile NAME]" sections list their units, which take their
// nominal capacities from their capacity index.
// The formulas are written out in the catalogue folder's README.
//
// Also checks what the capacity engine relies on: every outdoor unit has at least two
// connection-ratio rows and a capacity section, and every listed unit exists.

#include "tools/catalog-gen/CatalogSources.h"

#include <filesystem>
#include <vector>

void ExpandCapacityFiles(SGenCatalog& catalog, const std::filesystem::path& dir,
                         std::vector<SGenError>& errors);
