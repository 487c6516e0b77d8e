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

; Evening light from the front and above, and a warm point light over the
; gap.
celshade_basecolor 0.15 0.15 0.2
light
	type directional
	diffuse 0.9 0.85 0.75 1
	ambient 0.35 0.35 0.45 1
	specular 0 0 0 0
	direction 0.3 -1 0.6
light
	type point
	diff_amb 1 0.6 0.2 1
	position 950 80 -60
	range 300
	attenuation0 1

fog demo-fog
	asset_type level
	color 0xFF404870
	start 600
	end 2400

display_object3d course
display_object3d gap-platform
display_object3d start-figure
display_object3d start-ring
display_object3d walker-a
display_object3d walker-b
display_object3d crate-a

#include "backdrop.qs"
