EventList timed_end
{
	asset_type game
	Event CEEndEventList
	{
		name end_list
		startTrigger CTTimer
		{
			length 5
			time_source game
		}
	}
}
