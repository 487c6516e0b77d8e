; The tiny level: its contour data is made from its ground at every load and
; written to its "contour.qcnt".

contour tiny-ground
starting_point 40 0 0
gravity 0 -400 0

; The player camera as in the other levels, whichever level came before:
; 300 units from the path, 40 above the player's feet, its view kept 50
; inside the faces of the two walls. A camera straight in front of a player
; who stands against a wall would look past the wall's front, which hides
; the half of the figure in its depth.
camera 0 40 0 300
lock_camera 60 320

; The lights, read from a file of their own.
#include "lights.qs"

display_object3d tiny-ground
