; Enemies and obstacles: templates that spawn points copy into a level. Each
; is a G-box figure: its boxes are what shots, swords and grabbers touch,
; and it bursts into them when it dies. A figure lies with its depth along
; x: the base orientation stands it up, and the path turns it to face its
; way. An "ai_module" names the class of a module and its block follows;
; the enemy's keywords go on after the module's "}".

; Walks along the path and turns at walls, at edges and before what it
; meets.
Enemy walker
{
	asset_type game
	GBoxMesh walker-stand
	BaseMeshAnimController
		anim_set loop True
			gbox walker-step duration 0.2
			gbox walker-stand duration 0.2
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 2 0 40 10 0
	points 100
	sound damage hit
	sound destroy die
	sound spawn spawn
	ai_module CAIMTurtle { }
}

; Hops toward the player whenever it lands.
Enemy hopper
{
	asset_type game
	GBoxMesh walker-jump
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 3 160 50 10 0
	points 150
	sound damage hit
	sound destroy die
	ai_module CAIMHaba { }
}

; A crate that bursts as soon as it stands on the ground: dropped or thrown,
; it goes off where it lands.
Enemy boom-box
{
	asset_type game
	GBoxMesh crate
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 1 0 0 20 0
	points 50
	sound destroy die
	ai_module CAIMBoomBox { }
}

; Rides along whatever path it is put on, without gravity, and comes round
; again past its ends.
Enemy rider
{
	asset_type game
	GBoxMesh walker-stand
	base_orientation -1.5707964 1 0 0
	scale 2
	bounding_sphere True
	stats 4 0 0 15 0
	points 200
	sound damage hit
	sound destroy die
	ai_module CAIMPathFollwer { speed 90 }
}
