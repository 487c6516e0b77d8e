; The pick-ups of the whole game. A level places copies of them with its
; "item" directive. Each stands upright facing the path, takes part in
; contacts through its bounding sphere (the player meets nothing without
; one), and plays the pick-up sound and sparkle when taken.

item health
{
	asset_type game
	GBoxMesh item-heart
	base_orientation -1.5707964 1 0 0
	type health
	value 25
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

; Energy gives nothing yet.
item energy
{
	asset_type game
	GBoxMesh item-bolt
	base_orientation -1.5707964 1 0 0
	type energy
	value 10
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

item extra-life
{
	asset_type game
	GBoxMesh item-life
	base_orientation -1.5707964 1 0 0
	type life
	value 1
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

; 100 points from the coin's value and 50 of its own: 150 a touch.
item coin
{
	asset_type game
	GBoxMesh item-coin
	base_orientation -1.5707964 1 0 0
	type points
	value 100
	points 50
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

; Laser stars (kind 1), shown in their colour.
item laser-stars
{
	asset_type game
	GBoxMesh star-cyan
	base_orientation -1.5707964 1 0 0
	type style
	value 1
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

; Homing stars (kind 2), shown in their colour.
item homing-stars
{
	asset_type game
	GBoxMesh star-magenta
	base_orientation -1.5707964 1 0 0
	type style
	value 2
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

; Explosive stars (kind 3), shown in their colour.
item explosive-stars
{
	asset_type game
	GBoxMesh star-red
	base_orientation -1.5707964 1 0 0
	type style
	value 3
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}

item sword-up
{
	asset_type game
	GBoxMesh item-sword
	base_orientation -1.5707964 1 0 0
	type slash_up
	value 1
	bounding_sphere True
	effect destroy pickup
	sound destroy pickup
}
