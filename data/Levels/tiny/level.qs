; The tiny level: its contour data is made from its ground at every load and
; written to its "contour.qcnt".

contour tiny-ground
starting_point 40 0 0
gravity 0 -400 0

; The lights, read from a file of their own.
#include "lights.qs"

display_object3d tiny-ground
