; The fortress: walked from its gate towards -x to its keep, where the boss
; waits. The path runs towards -x and the camera looks from the same side
; as in the other levels, so the way leads to the left: the player's back
; and forward controls swap.

use_backwards_path True
starting_point 60 0 0
respawn_point 620 60 0

gravity 0 -400 0
drag_force -20 0 0
bounce 0.4
friction 0.7

; The lights, read from a file of their own.
#include "lights.qs"

fog fortress-fog
	asset_type level
	color 0xFF403850
	start 600
	end 2200

; The player camera: 300 units from the path on the side away from its
; left, 40 above the player's feet, its view kept between the gate and the
; keep's end wall.
camera 0 40 0 -300
lock_camera 60 1340

display_object3d fortress-ground
