; What the camera looks at in the heights' opening fly-by: the summit, the
; ridge, the shelf and the steps, and last the player at the foot.
BSpline heights_flyby_look
	asset_type level
	point 2450 340 0
	point 2200 300 0
	point 1800 220 0
	point 1300 160 0
	point 700 70 0
	point 70 40 0
	point 60 40 0
