; The effects that gameplay plays: a name and its definition file under
; Scripts/Particles/.
;
; The effect lights (explosion, campfire, magic, pickup) share one range
; and one fade, taken from the last of their files read: all four give the
; same, a fade of 0.01 a unit, so that a light still shows at half strength
; on a figure 100 units away, as far as the boss stands from the player.
EffectSystem explosion explosion.effect
EffectSystem campfire campfire.effect
EffectSystem magic magic.effect
EffectSystem shield shield.effect
EffectSystem trail trail.effect
EffectSystem fountain fountain.effect
EffectSystem burst burst.effect
EffectSystem portal portal.effect
EffectSystem smoke smoke.effect
EffectSystem pickup pickup.effect

; What the throwing stars and the sword's waves show in flight, when they
; hit, and when the explosive star goes off.
EffectSystem star-trail-yellow star-trail-yellow.effect
EffectSystem star-trail-cyan star-trail-cyan.effect
EffectSystem star-trail-magenta star-trail-magenta.effect
EffectSystem star-trail-red star-trail-red.effect
EffectSystem star-trail-wave star-trail-wave.effect
EffectSystem star-sparks star-sparks.effect
EffectSystem star-explosion star-explosion.effect

; The player's: dust at the feet, the ring of a double jump, the sparks of
; its slashes and of the hits it takes, its burst when it dies and the
; trail of its sword.
EffectSystem foot-puff foot-puff.effect
EffectSystem jump-puff jump-puff.effect
EffectSystem land-puff land-puff.effect
EffectSystem double-jump-ring double-jump-ring.effect
EffectSystem slash-spark slash-spark.effect
EffectSystem hit-flash hit-flash.effect
EffectSystem player-burst player-burst.effect
EffectSystem sword-trail sword-trail.effect

; A sleeping cactus's bubbles.
EffectSystem snore snore.effect
