#!/usr/bin/env bash
. "$(dirname "$0")/cli_support.sh"
run_case
