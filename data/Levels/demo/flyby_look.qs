; What the fly-by looks at meanwhile: along the course from its end wall
; back to the player at the starting point.
BSpline flyby_look
	asset_type level
	point 1900 100 0
	point 1800 90 0
	point 900 30 0
	point 80 10 0
	point 70 10 0
