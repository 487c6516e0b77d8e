; The demo level's lights and cel-shading base colour, read from "level.qs"
; by "#include".

; Evening light from the front and above. The game lights the world's
; meshes with a light from the camera's eye in place of the first light, so
; the second, a sun from high above, is what lights the floor tops; then a
; warm point light over the gap.
celshade_basecolor 0.15 0.15 0.2
light
	type directional
	diffuse 0.9 0.85 0.75 1
	ambient 0.35 0.35 0.45 1
	specular 0 0 0 0
	direction 0.3 -1 0.6
light
	type directional
	diffuse 0.85 0.8 0.7 1
	specular 0 0 0 0
	direction 0.35 -1 0.3
light
	type point
	diff_amb 1 0.6 0.2 1
	position 950 80 -60
	range 300
	attenuation0 1
}
