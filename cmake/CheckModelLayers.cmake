# Test "model_layers_without_widgets": fails when a model layer reaches Qt Widgets through
# the targets it links (the paths were found when the build was configured).
#   MODELS     the model targets, separated by "|"
#   OFFENDERS  "target -> ... -> Qt6::Widgets" for each one that reaches it, separated by "|"
string(REPLACE "|" ";" _models "${MODELS}")
string(REPLACE "|" ";" _offenders "${OFFENDERS}")
if(_offenders)
  foreach(_o ${_offenders})
    message("Model layer linked with Qt Widgets: ${_o}")
  endforeach()
  message(FATAL_ERROR "Model layers may link Qt Core and Qt Gui only; their windows belong in a <layer>_widgets target.")
endif()
list(JOIN _models ", " _list)
message("Model layers without Qt Widgets: ${_list}")
