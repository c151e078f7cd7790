target_link_libraries(${target} PRIVATE wxFrontend)
# Window tests share one virtual display: two toolkit start-ups at once now
# and then fail to connect, so they take turns.
set(topic_properties RESOURCE_LOCK x_display)
