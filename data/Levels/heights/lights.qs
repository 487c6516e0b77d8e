; The heights' lights and cel-shading base colour, read from "level.qs" by
; "#include".

; Clear light of a high afternoon, from the front and above.
celshade_basecolor 0.15 0.17 0.2
light
	type directional
	diffuse 1 0.95 0.85 1
	ambient 0.4 0.42 0.5 1
	specular 0 0 0 0
	direction 0.2 -1 0.5
}
