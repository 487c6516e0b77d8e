; The demo level's 3D display objects.

; The course's ground where the level shows it; its triangles give the level
; path its floors and walls.
DisplayObject3D course
{
	asset_type level
	AnimatedMesh course
}

; The earth below it, down past the bottom of the view.
DisplayObject3D course-foot
{
	asset_type level
	AnimatedMesh coursefoot
}

; Walkers stepping on floor A and on the slope, and a crate between them.
DisplayObject3D walker-a
{
	asset_type level
	GBoxMesh walker-stand
	BaseMeshAnimController
		anim_set loop True
			gbox walker-step duration 0.25
			gbox walker-stand duration 0.2
	base_orientation -1.5707964 1 0 0
	orientation 1.5707964 0 1 0
	pos 290 0 0
}

DisplayObject3D walker-b
{
	asset_type level
	GBoxMesh walker-stand
	BaseMeshAnimController
		anim_set loop True
			gbox walker-step duration 0.3
			gbox walker-stand duration 0.3
	base_orientation -1.5707964 1 0 0
	orientation 1.5707964 0 1 0
	pos 470 21 0
}

DisplayObject3D crate-a
{
	asset_type level
	GBoxMesh crate
	base_orientation -1.5707964 1 0 0
	orientation 1.5707964 0 1 0
	pos 360 0 20
	scale 1.5
}
