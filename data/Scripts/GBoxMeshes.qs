; G-box figures: every opaque pixel of a texture becomes a box of PixelWidth
; (along the image's rows) by PixelHeight by Depth. A G-box block takes no "}"
; and none of the asset keywords ("name", "asset_type", "#include"): it ends
; at the first word it does not know, which is the next block's "GBoxMesh".
; The figures stand on the origin unless CenterPivot centres them.

; The walker's three poses, shown in turn by the display object "walker".
GBoxMesh walker-step
	Texture gbox-walker-step
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh walker-stand
	Texture gbox-walker-stand
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh walker-jump
	Texture gbox-walker-jump
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh crate
	Texture gbox-crate
	PixelWidth 4
	PixelHeight 4
	Depth 4
	CenterPivot True

; The colour-keyed gem: the magenta around it makes no boxes. Its 8 x 8
; pixels of four units make the 32-unit figure.
GBoxMesh gem
	Texture hud-gem
	PixelWidth 4
	PixelHeight 4
	Depth 2
	CenterPivot True

; The throwing stars: 11 pixels of 3 units, 33 units across, centred on the
; point they fly from.
GBoxMesh star-yellow
	Texture gbox-star-yellow
	PixelWidth 3
	PixelHeight 3
	Depth 4
	CenterPivot True

GBoxMesh star-cyan
	Texture gbox-star-cyan
	PixelWidth 3
	PixelHeight 3
	Depth 4
	CenterPivot True

GBoxMesh star-magenta
	Texture gbox-star-magenta
	PixelWidth 3
	PixelHeight 3
	Depth 4
	CenterPivot True

GBoxMesh star-red
	Texture gbox-star-red
	PixelWidth 3
	PixelHeight 3
	Depth 4
	CenterPivot True

; The pick-ups, about 20 units across, centred where they float.
GBoxMesh item-heart
	Texture gbox-heart
	PixelWidth 2
	PixelHeight 2
	Depth 4
	CenterPivot True

GBoxMesh item-bolt
	Texture gbox-bolt
	PixelWidth 2
	PixelHeight 2
	Depth 4
	CenterPivot True

GBoxMesh item-life
	Texture gbox-life
	PixelWidth 2
	PixelHeight 2
	Depth 4
	CenterPivot True

GBoxMesh item-coin
	Texture gbox-coin
	PixelWidth 2
	PixelHeight 2
	Depth 4
	CenterPivot True

GBoxMesh item-sword
	Texture gbox-sword
	PixelWidth 2
	PixelHeight 2
	Depth 4
	CenterPivot True

; The shooting enemies: a gun, a snake's head in three poses (at rest, opening
; its mouth, striking), a cactus, a gorilla and a jumper; the pellet they shoot
; is centred on the point it flies from.
GBoxMesh turret
	Texture gbox-turret
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh snake-head-rest
	Texture gbox-snake-head-rest
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh snake-head-warn
	Texture gbox-snake-head-warn
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh snake-head-strike
	Texture gbox-snake-head-strike
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh cactus
	Texture gbox-cactus
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh gorilla
	Texture gbox-gorilla
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh jumper
	Texture gbox-jumper
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh pellet
	Texture gbox-pellet
	PixelWidth 3
	PixelHeight 3
	Depth 3
	CenterPivot True

; A link of the snake's neck, centred so that the links stack on their
; middles.
GBoxMesh snake-link
	Texture gbox-snake-link
	PixelWidth 3
	PixelHeight 3
	Depth 6
	CenterPivot True

; The bird's wing beats, shown in turn by its frame swaps.
GBoxMesh bird-up
	Texture gbox-bird-up
	PixelWidth 3
	PixelHeight 3
	Depth 4
	CenterPivot True

GBoxMesh bird-down
	Texture gbox-bird-down
	PixelWidth 3
	PixelHeight 3
	Depth 4
	CenterPivot True

; The grabber's poses: walk, grab, carry and throw.
GBoxMesh grabber-walk-0
	Texture gbox-grabber-walk-0
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh grabber-walk-1
	Texture gbox-grabber-walk-1
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh grabber-grab
	Texture gbox-grabber-grab
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh grabber-carry-0
	Texture gbox-grabber-carry-0
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh grabber-carry-1
	Texture gbox-grabber-carry-1
	PixelWidth 3
	PixelHeight 3
	Depth 6

GBoxMesh grabber-throw
	Texture gbox-grabber-throw
	PixelWidth 3
	PixelHeight 3
	Depth 6
