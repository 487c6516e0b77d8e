; 3D display objects that the whole game shares. A G-box figure lies with its
; depth along x: the base orientation (a quarter turn about x, then the
; orientation's quarter turn about y) stands it up facing -z.

; The walker steps in a loop (set 0) and can jump once (set 1), after which
; it steps again.
DisplayObject3D walker
{
	asset_type game
	GBoxMesh walker-stand
	BaseMeshAnimController
		anim_set loop True
			gbox walker-step duration 0.2
			gbox walker-stand duration 0.2
		anim_set loop False next_set 0
			gbox walker-jump duration 0.5
	base_orientation -1.5707964 1 0 0
	orientation 1.5707964 0 1 0
}

DisplayObject3D crate
{
	asset_type game
	GBoxMesh crate
	base_orientation -1.5707964 1 0 0
	orientation 1.5707964 0 1 0
	scale 2
}

; The gem that turns in a corner of the HUD, standing up and facing the
; viewer.
DisplayObject3D hud-gem
{
	asset_type game
	GBoxMesh gem
	base_orientation -1.5707964 1 0 0
	orientation 1.5707964 0 1 0
}

; The menus' mosaic tile and the ring that turns beside the main menu's
; title.
DisplayObject3D menu-tile
{
	asset_type game
	AnimatedMesh tile
}

DisplayObject3D menu-emblem
{
	asset_type game
	AnimatedMesh itemring
}
