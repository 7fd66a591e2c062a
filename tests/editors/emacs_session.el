;;; emacs_session.el --- eglot on "vellumark lsp", as the README sets it up  -*- lexical-binding: t -*-
;; Loaded after the README's lines for eglot, in "emacs --batch": opens the template, starts eglot
;; as M-x eglot does, waits for flymake's diagnostics, applies the quick fix on the last line as
;; M-x eglot-code-actions does, then types as a user does and accepts completions offered by
;; eglot's completion-at-point: a tag name after "{dede:arc", a field after "[field:ti", the
;; paging snippet on an empty line. Accepting a candidate is what a completion UI does: the text
;; between the completion's bounds becomes the candidate, then the exit function runs. After each
;; step the whole buffer is written to OUTPUT/<step>.txt, byte for byte; what else the steps saw
;; goes to OUTPUT/seen.txt, one a line.
;; Environment: TEMPLATE (the file), OUTPUT (a folder).

(require 'cl-lib)
(require 'package)
;; What an interactive Emacs does after init.el and batch mode leaves out: the installed packages'
;; autoloads (M-x eglot among them).
(package-activate-all)
(require 'subr-x)

(defvar vellumark-seen nil)
(defvar vellumark-output (getenv "OUTPUT"))

(defun vellumark-say (format-string &rest arguments)
  (push (apply #'format format-string arguments) vellumark-seen))

(defun vellumark-wait (predicate seconds)
  "Lets the server's messages in until PREDICATE holds or SECONDS have passed."
  (let ((deadline (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))

(defun vellumark-dump (step)
  (let ((coding-system-for-write 'utf-8-unix))
    (write-region nil nil (expand-file-name (concat step ".txt") vellumark-output) nil 'silent)))

(defun vellumark-type (text)
  "Inserts TEXT as typed, each character a command, so that eglot hears of each change."
  (dolist (character (string-to-list text))
    (let ((last-command-event character))
      (run-hooks 'pre-command-hook)
      (self-insert-command 1)
      (run-hooks 'post-command-hook))))

(defun vellumark-complete (step label)
  "Accepts the candidate of eglot's completion at point whose item is LABEL."
  (let* ((capf (eglot-completion-at-point))
         (start (nth 0 capf))
         (end (nth 1 capf))
         (table (nth 2 capf))
         (exit (plist-get (nthcdr 3 capf) :exit-function))
         (probe (buffer-substring-no-properties start end))
         (candidates (all-completions probe table))
         (chosen (cl-find-if (lambda (candidate)
                               (equal label (plist-get (get-text-property 0 'eglot--lsp-item candidate) :label)))
                             candidates)))
    (if (not chosen)
        (vellumark-say "%s: no \"%s\" among %d candidates for \"%s\"" step label (length candidates) probe)
      (delete-region start end)
      (goto-char start)
      (insert chosen)
      (funcall exit chosen 'finished))))

(defun vellumark-steps ()
  (find-file (getenv "TEMPLATE"))
  (let ((last-nonmenu-event 13)) ; as from the keyboard: menus are read in the minibuffer
    (call-interactively #'eglot))
  (unless (vellumark-wait (lambda () (and (eglot-current-server) (flymake-diagnostics))) 20)
    (vellumark-say "no diagnostics (major mode %s, server %s)" major-mode (eglot-current-server))
    (error "no diagnostics"))
  (dolist (diagnostic (sort (flymake-diagnostics)
                            (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b)))))
    (let ((beg (flymake-diagnostic-beg diagnostic)))
      (vellumark-say "%d:%d: %s: %s" (line-number-at-pos beg)
                     (save-excursion (goto-char beg) (1+ (- (point) (line-beginning-position))))
                     (string-remove-prefix "eglot-" (symbol-name (flymake-diagnostic-type diagnostic)))
                     (flymake-diagnostic-text diagnostic))))

  ;; The quick fix on the last line, picked from the list M-x eglot-code-actions offers.
  (goto-char (point-max))
  (forward-line -1)
  (forward-char 1)
  (let ((offered 0))
    (cl-letf (((symbol-function 'completing-read)
               (lambda (_prompt collection &rest _)
                 (setq offered (length collection))
                 (car (car collection)))))
      (let ((last-nonmenu-event 13))
        (call-interactively #'eglot-code-actions)))
    (vellumark-say "actions: %d" offered))
  (vellumark-dump "fix")

  ;; The text typed stays as typed: no re-indenting after a newline.
  (electric-indent-local-mode -1)
  (goto-char (point-max))
  (vellumark-type "{dede:arc")
  (vellumark-complete "tag" "arclist")
  (vellumark-type " row='3'}\n")
  (vellumark-dump "tag")
  (vellumark-type "<li>[field:ti")
  (vellumark-complete "field" "title")
  (vellumark-type "/]</li>\n{/dede:arclist}\n")
  (vellumark-dump "field")
  (vellumark-complete "snippet" "分页标签")
  (vellumark-type "\n")
  (vellumark-dump "snippet")

  (let* ((server (eglot-current-server))
         (process (jsonrpc--process server)))
    ;; eglot asks it to shut down and exit, then deletes the process at once (Emacs 28's jsonrpc),
    ;; so only that it is gone can be seen here.
    (eglot-shutdown server)
    (vellumark-say "server running: %s" (process-live-p process))))

(condition-case failure
    (vellumark-steps)
  (error (vellumark-say "error: %s" (error-message-string failure))))
(let ((coding-system-for-write 'utf-8-unix))
  (with-temp-file (expand-file-name "seen.txt" vellumark-output)
    (insert (string-join (reverse vellumark-seen) "\n") "\n")))
(kill-emacs 0)
