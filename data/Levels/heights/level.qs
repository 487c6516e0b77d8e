; The heights: a climb from the foot of a mountain to its summit, where the
; player starts and comes back, the level's forces, its lights and fog, and
; what it draws and moves.

; The paths of the opening fly-by: where the eye goes and what it looks at.
extra_path flyby_eye.qs
extra_path flyby_look.qs

starting_point 40 0 0
respawn_point 700 60 0
respawn_point 1150 140 0
respawn_point 1650 200 0
respawn_point 2050 280 0

gravity 0 -400 0
drag_force -20 0 0
bounce 0.4
friction 0.7

; The lights, read from a file of their own.
#include "lights.qs"

fog heights-fog
	asset_type level
	color 0xFF8090B0
	start 700
	end 2600

; The player camera: 300 units from the path, 40 above the player's feet,
; its view kept between the mountain's two ends.
camera 0 40 0 300
lock_camera 60 2440

display_object3d heights-ground
display_object3d heights-foot

; Climbing: a slab at the edge of the shelf waits for the player and then
; lifts it over the chasm up to the ridge, and down again, for ever. At the
; top it stands a little above the lip at the ridge's edge, so that the
; player walks off it over the lip.
moving_platform chasm-lift
	asset_type level
	AnimatedMesh platform
	left_ext 1540 140 0
	right_ext 1540 230 0
	speed 0.25
	Activated False

; A lift against the ridge's end climbs to the summit and sinks again.
moving_platform summit-lift
	asset_type level
	AnimatedMesh platform
	left_ext 1945 200 0
	right_ext 1945 285 0
	speed 0.3
