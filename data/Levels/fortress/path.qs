; The fortress's path: straight along its ground at z = 0 towards -x, from
; x = 1430 to x = 10. Along it, by distance: the gate's wall to 10, the
; outer yard at height 0 to 330, a step up to 30 until 430 and another to 60
; until 530, the moat to 610, the keep's court at 60 to 1390, and the keep's
; end wall.
BSpline fortress_path
	asset_type level
	point 1440 0 0
	point 1420 0 0
	point 720 0 0
	point 20 0 0
	point 0 0 0
	contour_source fortress-ground
