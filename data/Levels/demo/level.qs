; The demo level: where the player starts and comes back, the level's forces,
; its lights and fog, and the display objects it draws.

; The level path comes from "path.qs"; a second path runs on floor D.
extra_path upper_path.qs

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

display_object3d course
display_object3d gap-platform
display_object3d start-ring
display_object3d walker-a
display_object3d walker-b
display_object3d crate-a
