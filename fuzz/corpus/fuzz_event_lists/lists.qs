EventList level
{
    asset_type level
    Event CEEndEventList { name first startTrigger CTTimer { length 1 loop True } gameplay_event True }
    add_list generic
    modify_event a { start_trigger { length 2 } event { name renamed } }
    modify_event b { end_trigger { time_source app } start_trigger { consecutive True first_trigger CTTimer { } } }
    }
    #include inc.qs
    add_list generic
    Event CEEndEventList { startTrigger CTMultiTrigger { type or first_trigger CTTimer { } } }
}
EventList menu { asset_type menu add_list level modify_event inc { event { loop True } } }
