# CPack's project settings for the Windows packages (CPACK_PROJECT_CONFIG_FILE): a zip's entries
# carry DOS times, which are local times, so packing in UTC makes them the same wherever packed.
set(ENV{TZ} UTC)
