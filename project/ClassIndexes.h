#pragma once
// The class indexes of the persistent classes of the layers above the project model (the
// piping tree and the centralized controls) that the project code refers to without seeing
// their classes. Each equals the kClassIndex of its class.

namespace ClassIndex {
inline constexpr int DuvPipingNode = 178;
inline constexpr int DuvDevicePipingNode = 179;
inline constexpr int DuvHJPipingNode = 217;
inline constexpr int DuvBrakelPlacement = 220;
inline constexpr int DuvBSBModule = 247;
inline constexpr int CenCoControllerGroup = 345;
inline constexpr int CenCoOutdoorInGroup = 348;
inline constexpr int CenCoControllerModel = 349;
}  // namespace ClassIndex
