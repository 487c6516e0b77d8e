; The particle systems that effects copy: a name and its definition file
; under Scripts/Particles/.
ParticleSystem sparks sparks.txt
ParticleSystem fire fire.txt
ParticleSystem smoke smoke.txt
ParticleSystem helix helix.txt
ParticleSystem ring ring.txt
ParticleSystem trail trail.txt
ParticleSystem fountain fountain.txt
ParticleSystem glow glow.txt

; The trails of the throwing stars and the sword's waves, the sparks where
; a star hits, and the blast of the explosive star.
ParticleSystem star-trail-yellow star-trail-yellow.txt
ParticleSystem star-trail-cyan star-trail-cyan.txt
ParticleSystem star-trail-magenta star-trail-magenta.txt
ParticleSystem star-trail-red star-trail-red.txt
ParticleSystem star-trail-wave star-trail-wave.txt
ParticleSystem star-sparks star-sparks.txt
ParticleSystem star-blast star-blast.txt

; The player's dust at the feet (steps, jumps, landings), the ring of a
; double jump, the sparks of a slash and of a hit, the burst when it dies,
; and the trail the sword leaves.
ParticleSystem foot-puff foot-puff.txt
ParticleSystem jump-puff jump-puff.txt
ParticleSystem land-puff land-puff.txt
ParticleSystem double-jump-ring double-jump-ring.txt
ParticleSystem slash-spark slash-spark.txt
ParticleSystem hit-flash hit-flash.txt
ParticleSystem player-burst player-burst.txt
ParticleSystem sword-trail sword-trail.txt

; The bubbles a sleeping cactus breathes out.
ParticleSystem sleep-bubbles sleep-bubbles.txt
