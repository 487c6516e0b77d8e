; What lies behind and below the course: a dusk sky behind it and water in
; the gap.

water_texture rainbow
water from 900 -20 -60 to 1000 -20 60 scroll 0.1 0.05
