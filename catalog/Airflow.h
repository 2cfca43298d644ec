#pragma once
// Airflows of the catalogue records.
//
// Every airflow of the catalogue (indoor fan airflows, ventilation airflows) is stored in l/s,
// the storage unit of airflows. The psychrometric calculations (TAir) and the project's
// airflow formatter (AirflowStr) take m3/h: hand them the "...M3h" getters of the records,
// never the stored figure.

// m3/h per l/s.
inline constexpr double kCubicMetresPerHourPerLitrePerSecond = 3.6;

// An airflow in l/s as m3/h.
constexpr double AirflowToM3h(double nLitresPerSecond) {
  return nLitresPerSecond * kCubicMetresPerHourPerLitrePerSecond;
}
