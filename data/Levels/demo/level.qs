; The demo level: where the player starts and comes back, the level's forces,
; its lights and fog, and the display objects it draws.

; The level path comes from "path.qs"; a second path runs on floor D, and
; the camera's fly-by at the start runs on two more.
extra_path upper_path.qs
extra_path flyby_eye.qs
extra_path flyby_look.qs

starting_point 60 0 0
respawn_point 650 60 0
respawn_point 1050 20 0

gravity 0 -400 0
drag_force -20 0 0
bounce 0.4
friction 0.7

; The lights, read from a file of their own.
#include "lights.qs"

fog demo-fog
	asset_type level
	color 0xFF404870
	start 600
	end 2400

; The player camera: 300 units from the path, 40 above the player's feet,
; its view kept between the course's two ends.
camera 0 40 0 300
lock_camera 60 1620

display_object3d course
display_object3d course-foot
display_object3d end-door

; A slab at the end of floor B waits for the player and then carries it
; down across the gap to floor C, and back, for ever.
moving_platform gap-ferry
	asset_type level
	AnimatedMesh platform
	left_ext 925 58 0
	right_ext 1030 22 0
	speed 0.25
	Activated False

; A lift against the wall rises from floor C to floor D and sinks again. It
; lives among the level's objects. The slab is 60 along the way, so that at
; 1360 it meets the wall at 1390 and leaves no slot beside it.
moving_platform wall-lift
	asset_type level
	AnimatedMesh platform
	left_ext 1360 20 0
	right_ext 1360 82 0
	speed 0.3
	Destructable True

; In the doorway at the end wall the level is done: the game holds under
; its menu, with the player back at the start.
teleporter back-to-start
	asset_type level
	x_range 1760 1800
	y_range 40 200
	new_pos 60 0
	menu level-done
