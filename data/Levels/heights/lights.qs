; The heights' lights and cel-shading base colour, read from "level.qs" by
; "#include".

; Clear light of a high afternoon, from the front and above. The game
; lights the world's meshes with a light from the camera's eye in place of
; the first light, so the second, the sun high above, is what lights the
; floor tops.
celshade_basecolor 0.15 0.17 0.2
light
	type directional
	diffuse 1 0.95 0.85 1
	ambient 0.4 0.42 0.5 1
	specular 0 0 0 0
	direction 0.2 -1 0.5
light
	type directional
	diffuse 0.9 0.88 0.8 1
	specular 0 0 0 0
	direction 0.35 -1 0.3
}
