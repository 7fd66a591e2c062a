# Page steps of the end-to-end test, sourced by run_e2e.sh with its helpers in scope.
