#include "catalog/OperatingEnvelope.h"

#include <cmath>

double TOperatingEnvelope::LeftCornerHeight(const TEnvelopeCorner& c) const {
  const double w = std::fabs(c.ind);
  const double h = std::fabs(c.out);
  if (w <= 0) return h;
  return indLow < ownIndMin ? h * (w + ownIndMin - indLow) / w : h;
}

double TOperatingEnvelope::RightCornerHeight(const TEnvelopeCorner& c) const {
  const double w = std::fabs(c.ind);
  const double h = std::fabs(c.out);
  if (w <= 0) return h;
  return indHigh > ownIndMax ? h * (w + indHigh - ownIndMax) / w : h;
}

bool TOperatingEnvelope::IsOutside(double I, double O) const {
  // NaN compares false everywhere; a point that is not a number is never inside.
  if (std::isnan(I) || std::isnan(O)) return true;
  if (O < outLow || O > outHigh || I < indLow || I > indHigh) return true;

  // Upper-left: the cut runs from (indLow, outHigh - h') to (indLow + w, outHigh).
  {
    const double w = std::fabs(upperLeft.ind), h = std::fabs(upperLeft.out);
    if (w > 0 && h > 0 && indLow <= I && I < indLow + w) {
      const double hs = LeftCornerHeight(upperLeft);
      if (O > outHigh - hs + (I - indLow) * hs / w) return true;
    }
  }
  // Upper-right: from (indHigh - w, outHigh) down to (indHigh, outHigh - h').
  {
    const double w = std::fabs(upperRight.ind), h = std::fabs(upperRight.out);
    if (w > 0 && h > 0 && indHigh - w < I && I <= indHigh) {
      const double hs = RightCornerHeight(upperRight);
      if (O > outHigh - (I - indHigh + w) * hs / w) return true;
    }
  }
  // Lower-right: from (indHigh - w, outLow) up to (indHigh, outLow + h').
  {
    const double w = std::fabs(lowerRight.ind), h = std::fabs(lowerRight.out);
    if (w > 0 && h > 0 && indHigh - w < I && I <= indHigh) {
      const double hs = RightCornerHeight(lowerRight);
      if (O < outLow + (I - indHigh + w) * hs / w) return true;
    }
  }
  // Lower-left: from (indLow, outLow + h') down to (indLow + w, outLow).
  {
    const double w = std::fabs(lowerLeft.ind), h = std::fabs(lowerLeft.out);
    if (w > 0 && h > 0 && indLow <= I && I < indLow + w) {
      const double hs = LeftCornerHeight(lowerLeft);
      if (O < outLow + hs - (I - indLow) * hs / w) return true;
    }
  }
  return false;
}
