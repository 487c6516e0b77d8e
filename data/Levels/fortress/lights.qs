; The fortress's lights and cel-shading base colour, read from "level.qs" by
; "#include".

; Late evening light from the front and above. The game lights the world's
; meshes with a light from the camera's eye in place of the first light, so
; the second, a low sun from above, is what lights the floor tops; then a
; red glow over the keep's court.
celshade_basecolor 0.18 0.14 0.16
light
	type directional
	diffuse 0.95 0.8 0.7 1
	ambient 0.38 0.33 0.42 1
	specular 0 0 0 0
	direction -0.3 -1 0.6
light
	type directional
	diffuse 0.85 0.75 0.7 1
	specular 0 0 0 0
	direction -0.35 -1 0.3
light
	type point
	diff_amb 1 0.35 0.2 1
	position 400 180 -80
	range 500
	attenuation0 1
}
