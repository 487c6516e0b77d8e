; The images that the whole game shares, from "Graphics.zip". A level's own
; images stand in its "textures.qs".

; The cel painter's ramp: the bands in which light falls on cel-shaded and
; skinned meshes.
Texture painter-lookup
{
	asset_type game
	ImageFilename "sprites/painter-lookup.png"
}

; A gem drawn on opaque magenta: the colour key leaves only the gem.
Texture gem
{
	asset_type game
	ImageFilename "sprites/gem-keyed.png"
	ColorKey True
}

; The same gem at a quarter of the resolution, for the HUD's G-box figure.
Texture hud-gem
{
	asset_type game
	ImageFilename "sprites/hud-gem-keyed.png"
	ColorKey True
}

; Sixteen grey bands in an indexed image, and the same bands recoloured by a
; palette file.
Texture bands
{
	asset_type game
	ImageFilename "sprites/bands.png"
}

Texture rainbow
{
	asset_type game
	ImageFilename "sprites/bands.png"
	PaletteFilename "sprites/rainbow.pal"
}

Texture orb
{
	asset_type game
	ImageFilename "sprites/orb.png"
}

Texture arrow
{
	asset_type game
	ImageFilename "sprites/arrow.png"
}

Texture panel
{
	asset_type game
	ImageFilename "sprites/panel.png"
}

Texture dusk
{
	asset_type game
	ImageFilename "backgrounds/dusk.jpg"
}

; The particles' soft white dot; their vertex colours tint it.
Texture particle-dot
{
	asset_type game
	ImageFilename "particles/dot.png"
}

; Pixel art for the G-box figures of "GBoxMeshes.qs": transparent pixels make
; no box.
Texture gbox-walker-step
{
	asset_type game
	ImageFilename "gbox/walker-step.png"
}

Texture gbox-walker-stand
{
	asset_type game
	ImageFilename "gbox/walker-stand.png"
}

Texture gbox-walker-jump
{
	asset_type game
	ImageFilename "gbox/walker-jump.png"
}

Texture gbox-crate
{
	asset_type game
	ImageFilename "gbox/crate.png"
}

; The throwing stars, one colour for each kind.
Texture gbox-star-yellow
{
	asset_type game
	ImageFilename "gbox/star-yellow.png"
}

Texture gbox-star-cyan
{
	asset_type game
	ImageFilename "gbox/star-cyan.png"
}

Texture gbox-star-magenta
{
	asset_type game
	ImageFilename "gbox/star-magenta.png"
}

Texture gbox-star-red
{
	asset_type game
	ImageFilename "gbox/star-red.png"
}

; The pick-ups' figures.
Texture gbox-heart
{
	asset_type game
	ImageFilename "gbox/heart.png"
}

Texture gbox-bolt
{
	asset_type game
	ImageFilename "gbox/bolt.png"
}

Texture gbox-life
{
	asset_type game
	ImageFilename "gbox/life.png"
}

Texture gbox-coin
{
	asset_type game
	ImageFilename "gbox/coin.png"
}

Texture gbox-sword
{
	asset_type game
	ImageFilename "gbox/sword.png"
}

; The shooting enemies' figures and their pellet.
Texture gbox-turret
{
	asset_type game
	ImageFilename "gbox/turret.png"
}

Texture gbox-snake-head-rest
{
	asset_type game
	ImageFilename "gbox/snake-head-rest.png"
}

Texture gbox-snake-head-warn
{
	asset_type game
	ImageFilename "gbox/snake-head-warn.png"
}

Texture gbox-snake-head-strike
{
	asset_type game
	ImageFilename "gbox/snake-head-strike.png"
}

Texture gbox-cactus
{
	asset_type game
	ImageFilename "gbox/cactus.png"
}

Texture gbox-gorilla
{
	asset_type game
	ImageFilename "gbox/gorilla.png"
}

Texture gbox-jumper
{
	asset_type game
	ImageFilename "gbox/jumper.png"
}

Texture gbox-pellet
{
	asset_type game
	ImageFilename "gbox/pellet.png"
}

; The snake's links, the bird's two wing beats and the grabber's poses.
Texture gbox-snake-link
{
	asset_type game
	ImageFilename "gbox/snake-link.png"
}

Texture gbox-bird-up
{
	asset_type game
	ImageFilename "gbox/bird-up.png"
}

Texture gbox-bird-down
{
	asset_type game
	ImageFilename "gbox/bird-down.png"
}

Texture gbox-grabber-walk-0
{
	asset_type game
	ImageFilename "gbox/grabber-walk-0.png"
}

Texture gbox-grabber-walk-1
{
	asset_type game
	ImageFilename "gbox/grabber-walk-1.png"
}

Texture gbox-grabber-grab
{
	asset_type game
	ImageFilename "gbox/grabber-grab.png"
}

Texture gbox-grabber-carry-0
{
	asset_type game
	ImageFilename "gbox/grabber-carry-0.png"
}

Texture gbox-grabber-carry-1
{
	asset_type game
	ImageFilename "gbox/grabber-carry-1.png"
}

Texture gbox-grabber-throw
{
	asset_type game
	ImageFilename "gbox/grabber-throw.png"
}

; The HUD's pieces: a life icon, a bar frame, the two bar fills and a gold
; corner in its four turns.
Texture hud-life
{
	asset_type game
	ImageFilename "hud/life.png"
}

Texture hud-bar-frame
{
	asset_type game
	ImageFilename "hud/bar-frame.png"
}

Texture hud-bar-green
{
	asset_type game
	ImageFilename "hud/bar-green.png"
}

Texture hud-bar-red
{
	asset_type game
	ImageFilename "hud/bar-red.png"
}

Texture hud-corner-tl
{
	asset_type game
	ImageFilename "hud/corner-tl.png"
}
